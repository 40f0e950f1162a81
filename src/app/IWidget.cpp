/*
 * Starts every widget inactive but visible at the origin, with or without key states.
 */
#include "app/IWidget.hpp"

#include "app/GP2X.hpp"

IWidget::IWidget()
    : posX(0.0f), posY(0.0f), keyStates(GP2X_GetKeyStateArray(nullptr)), active(false), visible(true)
{
}

// After false, keyStates is null and must not be indexed.
IWidget::IWidget(bool withKeyStates)
    : posX(0.0f), posY(0.0f), keyStates(withKeyStates ? GP2X_GetKeyStateArray(nullptr) : nullptr),
      active(false), visible(true)
{
}
