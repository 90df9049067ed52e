// A framework header that reaches up into the program.
#pragma once
#include "dialogs/resource.h"
