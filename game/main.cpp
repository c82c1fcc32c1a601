// main.cpp - the process entry of the game.
#include "shell/main_loop.h"

int main() { return RunGame(); }
