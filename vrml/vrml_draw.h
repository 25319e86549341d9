/*
 * Declares immediate drawing of a model and its recording into a display list.
 */
#pragma once

#include "vrml/vrml_model.h"

void VRMLDraw(const VRMLModel* model);
void VRMLCompile(const VRMLModel* model, GLuint list);
