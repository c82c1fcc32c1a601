// picture_layout.cpp - fitting the picture into a window and sizing the window.
#include "platform/picture_layout.h"

#include <algorithm>

#include "platform/graphics.h"

namespace {

// What a title bar, a window frame and a little air around it take from the desktop.
constexpr int FrameRoomX = 32;
constexpr int FrameRoomY = 64;

}  // namespace

PictureRect FitPicture(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const int scale = std::min(width / ScreenWidth, height / ScreenHeight);
    PictureRect r;
    if (scale >= 1) {
        r.width = ScreenWidth * scale;
        r.height = ScreenHeight * scale;
    } else if (width * ScreenHeight <= height * ScreenWidth) {
        r.width = width;
        r.height = width * ScreenHeight / ScreenWidth;
    } else {
        r.height = height;
        r.width = height * ScreenWidth / ScreenHeight;
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

int OpeningScale(int width, int height) {
    const int scale = std::min((width - FrameRoomX) / ScreenWidth, (height - FrameRoomY) / ScreenHeight);
    return std::max(scale, 1);
}
