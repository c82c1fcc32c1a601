// built_tree_test.cpp - the game tree the content builder writes starts up headless
// with every definition, picture, sound and song, and without a single message.
#include <gtest/gtest.h>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "shell/start_up.h"
#include "test_support.h"

namespace {

TEST(BuiltTree, StartsUpWithEverythingAndNoMessage) {
    ResetHeadlessGame();
    SetProgramDirectory(ZINDLE_GAME_DIR);
    Options.soundSystem = 0;
    ReleaseGraphics();
    ASSERT_TRUE(StartUp()) << (MessageBoxesShown().empty() ? "" : MessageBoxesShown()[0].text);
    EXPECT_TRUE(MessageBoxesShown().empty());
    EXPECT_TRUE(SoundOn);
    EXPECT_GE(TileDefinitions.size(), 20u);
    EXPECT_GE(MonsterDefinitions.size(), 11u);
    EXPECT_GE(FindMonsterIndex(DarkWizardId), 0);
    EXPECT_GE(FindTileIndex(BridgeAcrossId), 0);
    ShutDown();
    EXPECT_EQ(LiveTextureCount(), 0);
}

}  // namespace
