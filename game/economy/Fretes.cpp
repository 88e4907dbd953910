#include "game/economy/Fretes.h"
