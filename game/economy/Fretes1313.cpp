#include "game/economy/Fretes1313.h"
