#pragma once
// Makes the serial port, its status lights and their controller, and the
// terminal window known by class name, so that layouts can create them. Safe
// to call more than once.
void RegisterSioClasses();
