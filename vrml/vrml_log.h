#pragma once

#include "vrml/vrml_model.h"

// Writes the plain-text report "Tessora LOG.txt" into the working directory.
void VRMLLog(const VRMLModel* model);
