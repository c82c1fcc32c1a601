// picture_layout.h - where the 640 x 480 picture goes in a window or on a screen: a
// whole multiple of its size, centred, with black bars around it; and how large the
// window opens on a desktop.
#pragma once

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The picture in an area of width x height pixels: the largest whole multiple of
// 640 x 480 that fits, centred. An area smaller than the picture gets the largest
// 4:3 rectangle that fits, centred; an empty area an empty rectangle.
PictureRect FitPicture(int width, int height);

// The whole multiple of the picture the framed window opens at on a desktop whose
// usable area (without panels) is width x height: the largest that still leaves room
// for the window's title bar and frame; at least 1.
int OpeningScale(int width, int height);
