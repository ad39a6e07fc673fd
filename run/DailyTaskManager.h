#pragma once
#include "player/DailyTaskManager.h"
