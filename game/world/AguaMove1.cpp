#include "game/world/AguaMove1.h"
