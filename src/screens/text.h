// text.h - lettering from letter images.
#pragma once
