// hud.h - the panel beside the playfield.
#pragma once
