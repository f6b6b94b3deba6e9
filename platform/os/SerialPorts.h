#pragma once
// The port table that maps the Windows port names stored in files ("COM1" ..
// "COM50") to serial devices, the list of serial devices present, and whether
// a program holds one open.
#include <string>
#include <vector>

constexpr int MaxCommPort = 50;

// The file where users map port names to devices, in the configuration
// folder: section "Ports", keys "COM1" .. "COM50", for example
// COM1=/dev/serial/by-id/usb-FTDI_FT232R-if00-port0.
constexpr const char* SerialPortsFile = "SerialPorts.ini";

// The device path of a port name: the path set for it by
// SetCommPortDevicePath, else the one in SerialPortsFile, else /dev/ttyS(n-1)
// for "COMn" (n = 1..50 without leading zeros, any case). A name that is itself a path ("/dev/...")
// stands for itself. Other names give an empty text.
std::string CommPortDevicePath(const std::string& name);
// Sets the device of "COMn" for this run; an empty path removes the setting.
void SetCommPortDevicePath(const std::string& name, const std::string& path);

// The serial devices present, as /dev paths, in name order: every tty under
// `sysClassTty` that has a device behind it, except 8250 ports with no UART
// (type 0).
std::vector<std::string> ListSerialDevices(const std::string& sysClassTty = "/sys/class/tty");
// The port names ("COM1" ..) whose device is present: listed by
// ListSerialDevices, or mapped explicitly to a character device that exists.
std::vector<std::string> ListCommPorts(const std::string& sysClassTty = "/sys/class/tty");

// True when a program (this one included) holds the device open: its lock is
// taken (the port component locks what it opens) or a process of this user
// has it among its open files. The device itself is not opened: opening a
// serial line raises DTR and RTS, which can reset what is attached.
bool SerialDeviceInUse(const std::string& path);
