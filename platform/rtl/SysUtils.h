#pragma once
// Everything of the runtime's string, number, date and file routines, for
// units that use many of them.
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysConst.h"
#include "platform/rtl/SystemInfo.h"
