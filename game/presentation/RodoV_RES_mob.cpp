#include "game/presentation/RodoV_RES_mob.h"
