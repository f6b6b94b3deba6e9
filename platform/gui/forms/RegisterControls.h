#pragma once
// Makes the controls, forms and components of this folder known by class
// name, so that layouts can create them. TApplication::Initialize calls it.
void RegisterGuiClasses();
