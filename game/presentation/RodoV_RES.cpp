#include "game/presentation/RodoV_RES.h"
