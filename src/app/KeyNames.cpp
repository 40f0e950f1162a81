/*
 * Turns a key code into the text shown for it. Four unbroken runs of codes (digits, letters,
 * keypad with arrows, function keys) are served by tables indexed by the code minus the first code
 * of the run; the other named codes go through a switch. Every result is a string literal, so
 * callers never free it and may keep the pointer.
 */
#include "app/KeyNames.hpp"

const char* getKeyText(int key)
{
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // The order is that of the codes 256 to 281, one text for each of the 26: code 273 gives index
    // 17, "UP Arrow".
    static const char* const keypad[] = {"KEYPAD 0", "KEYPAD 1", "KEYPAD 2", "KEYPAD 3", "KEYPAD 4",
                                         "KEYPAD 5", "KEYPAD 6", "KEYPAD 7", "KEYPAD 8", "KEYPAD 9",
                                         "KEYPAD PERIOD", "KEYPAD DIVIDE", "KEYPAD MULTIPLY", "KEYPAD MINUS",
                                         "KEYPAD PLUS", "KEYPAD ENTER", "KEYPAD EQUALS", "UP Arrow",
                                         "DOWN Arrow", "RIGHT Arrow", "LEFT Arrow", "INSERT", "HOME", "END",
                                         "PAGE UP", "PAGE DOWN"};
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                               "F9", "F10", "F11", "F12", "F13", "F14", "F15"};
    // Each pair of bounds must match the length of its table, since the index is not checked
    // again: here 57 - 48 = 9 is the last digit.
    if (key >= 48 && key <= 57) return digits[key - 48];
    if (key >= 97 && key <= 122) return letters[key - 97];
    if (key >= 256 && key <= 281) return keypad[key - 256];
    if (key >= 282 && key <= 296) return functionKeys[key - 282];
    switch (key) {
    case 0: return "FIRST";
    case 8: return "BACKSPACE";
    case 9: return "TAB";
    case 12: return "CLEAR";
    case 13: return "RETURN";
    case 19: return "PAUSE";
    case 27: return "ESCAPE";
    case 32: return "SPACE";
    case 33: return "EXCLAIM";
    case 34: return "DBL QUOTE";
    case 35: return "HASH";
    case 36: return "DOLLAR";
    case 38: return "AMPERSAND";
    case 39: return "QUOTE";
    case 40: return "LEFT PAREN";
    case 41: return "RIGH TPAREN";
    case 42: return "ASTERISK";
    case 43: return "PLUS";
    case 44: return "COMMA";
    case 45: return "MINUS";
    case 46: return "PERIOD";
    case 47: return "SLASH";
    case 58: return "COLON";
    case 59: return "SEMICOLON";
    case 60: return "LESS";
    case 61: return "EQUALS";
    case 62: return "GREATER";
    case 63: return "QUESTION";
    case 64: return "AT";
    case 91: return "LEFT BRACKET";
    case 92: return "BACKSLASH";
    case 93: return "RIGHT BRACKET";
    case 94: return "CARET";
    case 95: return "UNDERSCORE";
    case 96: return "BACKQUOTE";
    case 127: return "DELETE";
    // Negative codes and gaps such as 37 or 65 to 90 end here, so callers never get null.
    default: return "";
    }
}
