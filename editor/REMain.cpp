#include "editor/REMain.h"

bool REMain::IsInTestingMode = false;
float REMain::TestingSpeed = 0.3f;
bool REMain::IsIncrementingSpeed = false;
