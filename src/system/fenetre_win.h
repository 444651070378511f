// Moved to ui/: kept only until the journal window includes it from there.
#pragma once

#include "ui/fenetre_win.h"
