/*
 * Maps each result code to a fixed English message for display, with "Unknown barcode error" for
 * any code the switch does not list.
 */
#include "platform/barcode/BarcodeErrors.h"

AnsiString BarcodeErrorText(BarcodeResult code)
{
    // BARCODE_E_FAILED has no case here, so it falls to the default text.
    switch (code) {
    case BARCODE_OK:
        return "Barcode valid";
    case BARCODE_E_NOT_IMPLEMENTED:
        return "Not implemented barcode type";
    case BARCODE_E_SYNTAX:
        return "Unsupported barcode or syntax error";
    case BARCODE_E_WRONG_CHARACTER:
        return "Wrong character";
    case BARCODE_E_WRONG_LENGTH:
        return "Wrong number of input characters";
    case BARCODE_E_TOO_LONG:
        return "Input string too long";
    case BARCODE_E_DOES_NOT_FIT:
        return "Barcode does not fit rectangle";
    case BARCODE_E_NO_INPUT:
        return "No input characters";
    default:
        return "Unknown barcode error";
    }
}
