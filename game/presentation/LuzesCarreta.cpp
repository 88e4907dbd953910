#include "game/presentation/LuzesCarreta.h"
