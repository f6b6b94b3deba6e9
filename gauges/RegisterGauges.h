#pragma once
// Makes the gauge components known by class name, so that layouts can
// create them, and installs the gauges' hand cursor in the screen's cursor
// table. Safe to call more than once.
void RegisterGaugeClasses();
