#pragma once

#include "vrml/vrml_model.h"

// Scratch model for loading the props; empty again once LoadProps returns.
extern VRMLModel propModel;
