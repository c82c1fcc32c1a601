// message_box.cpp - showing a box in the game window over the picture, and putting
// the picture back afterwards.
#include "platform/message_box.h"

#include <algorithm>
#include <vector>

#include "platform/graphics.h"

namespace {

BoxPainter boxPainter = nullptr;

struct TintState {
    std::uint32_t tint = Tint;
    std::int32_t alpha = TintAlpha, red = TintRed, green = TintGreen, blue = TintBlue;
    std::int32_t previousAlpha = PreviousAlpha;
    std::uint32_t saved = SavedTint;

    void Restore() const {
        Tint = tint;
        TintAlpha = alpha;
        TintRed = red;
        TintGreen = green;
        TintBlue = blue;
        PreviousAlpha = previousAlpha;
        SavedTint = saved;
    }
};

}  // namespace

void SetBoxPainter(BoxPainter painter) { boxPainter = painter; }

bool ShowBoxInWindow(const std::string& caption, const std::string& text, void (*wait)()) {
    if (boxPainter == nullptr || !GraphicsReady()) return false;
    // Screens draw only what changes, so the box must leave no trace in the buffer.
    const std::vector<std::uint32_t> picture(BackBuffer(), BackBuffer() + ScreenWidth * ScreenHeight);
    const TintState tint;
    ResetTint();
    const bool drawn = boxPainter(caption, text);
    if (drawn) {
        PresentBackBuffer();
        wait();
    }
    std::copy(picture.begin(), picture.end(), BackBuffer());
    tint.Restore();
    if (drawn) PresentBackBuffer();
    return drawn;
}
