#pragma once
// Key codes of our own. Escape (27) and F12 (293) are stored values in the settings record, so the
// numbers are fixed; letters and digits are their ASCII codes (letters lower case).
namespace eng {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // also the device's back key
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,  // F12 = 293
    Mouse0 = 323, Mouse1, Mouse2,
};

inline constexpr int kKeyCodeLimit = 512;  // every code is below this

}  // namespace eng
