// The headers nearly every file of the project reads: the Windows SDK with GDI+ and the most
// used parts of the standard library. Parsing them costs more than compiling most of our own
// files, so the build compiles them once per target (see cmake/KaPrecompile.cmake).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Platform.h"
