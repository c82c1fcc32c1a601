// leak_probe.cpp - a program that loses three things SDL allocated for it: a
// surface, a block of SDL_malloc and a file stream. Run under LeakSanitizer with the
// tests' suppressions, every one of them must be reported: the suppressions may
// hide what the system's drivers keep, never what the game forgets to free.
#include <SDL.h>

#include <cstdio>

int main() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    void* block = SDL_malloc(4000);
    SDL_RWops* stream = SDL_RWFromFile("/dev/null", "rb");
    // Printed so that the pointers are used, and then forgotten.
    std::printf("%p %p %p\n", static_cast<void*>(surface), block, static_cast<void*>(stream));
    surface = nullptr;
    block = nullptr;
    stream = nullptr;
    return 0;
}
