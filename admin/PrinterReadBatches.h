#pragma once
// The reads with which the program asks a Zelt printer for its settings: the
// parameters window's four batches and the network monitor's poll, each sent
// as one request of a command a line. Only constants, with nothing to link:
// the printer simulator's tests ask it exactly what the program asks.
#include <array>

inline constexpr std::array ParameterReadBatchA{"READ_LED_STATUS",
                                                "READ_LABEL_TITLE",
                                                "READ_PRINTER_VERSION",
                                                "READ_PRINT_QUANTITY",
                                                "READ_PRINT_COUNT",
                                                "READ_LABEL_ORIENTATION",
                                                "READ_DATE",
                                                "READ_TIME",
                                                "READ_DATE_LANGUAGE",
                                                "READ_PRINTHEAD_SERIAL",
                                                "READ_PIC_VERSION",
                                                "READ_PRINTER_TYPE",
                                                "READ_PRINT_DELAY",
                                                "READ_PRINT_LEVEL",
                                                "READ_RELAY_LEVEL",
                                                "READ_INHIBIT_LEVEL",
                                                "READ_PRINT_BUFFER",
                                                "READ_PRINT_DEBOUNCE",
                                                "READ_X_OFFSET",
                                                "READ_Y_OFFSET"};
inline constexpr std::array ParameterReadBatchB{
    "READ_ON_TIME",      "READ_ERROR_SLOT_0", "READ_ERROR_SLOT_1",   "READ_ERROR_SLOT_2",
    "READ_ERROR_SLOT_3", "READ_ERROR_SLOT_4", "READ_ERROR_SLOT_5",   "READ_ERROR_SLOT_6",
    "READ_ERROR_SLOT_7", "READ_ERROR_SLOT_8", "READ_ERROR_SLOT_9",   "READ_IP_ADDRESS",
    "READ_SUBNET_MASK",  "READ_GATEWAY",      "READ_PRINTHEAD_TYPE", "READ_LOW_INK_LEVEL",
    "READ_INK_OUT_LEVEL"};
inline constexpr std::array ParameterReadBatchC{
    "READ_SPEED",          "READ_POROUS",        "READ_PRINTHEAD_CLOSING",
    "READ_SPIT_DELAY",     "READ_SPIT_INTERVAL", "READ_PRINT_STRETCH",
    "READ_INK_LOW_PRINTS", "READ_ENCODER",       "READ_CONTINUOUSLY_PRINT"};
inline constexpr std::array ParameterReadBatchD{"READ_MOTION",          "READ_REWIND",
                                                "READ_TRAVERSE_FOIL",   "READ_FOILSAVE",
                                                "READ_FOIL_LEFT",       "READ_PRINTHEAD_RESISTANCE",
                                                "READ_DENSITY",         "READ_FOIL_LENGTH",
                                                "READ_LOW_FOIL_LENGTH", "READ_FOIL_INDEX"};

// One poll of one printer by the network monitor: seven reads.
inline constexpr const char* NetworkPollCommands =
    "READ_PRINTER_TYPE\r\nREAD_LED_STATUS\r\nREAD_PRINT_COUNT\r\nREAD_FOIL_LEFT\r\n"
    "READ_FOIL_LENGTH\r\nREAD_LOW_FOIL_LENGTH\r\nREAD_LABEL_TITLE\r\n";
