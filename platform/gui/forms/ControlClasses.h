#pragma once
// Makes the controls, menus, actions, dialogs and image lists of this folder
// beyond the basic controls known by class name, so that layouts can create
// them. RegisterGuiClasses calls it.
void RegisterControlClasses();
