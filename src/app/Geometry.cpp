#include "app/Geometry.hpp"

#include <cmath>

double quadrantise(double x, double y, bool invertY)
{
    if (invertY) y = -y;
    double a = 0.0;
    if (y != 0.0 && x != 0.0) a = std::fabs(std::atan(y / x));

    double result;
    if (x == 0.0 && y > 0.0) result = M_PI / 2.0;
    else if (x == 0.0 && y < 0.0) result = 3.0 * M_PI / 2.0;
    else if (y == 0.0 && x < 0.0) result = M_PI;
    else if (y == 0.0) result = 0.0;
    else if (x > 0.0 && y > 0.0) result = a;
    else if (x < 0.0 && y > 0.0) result = M_PI - a;
    else if (x < 0.0 && y < 0.0) result = M_PI + a;
    else if (x > 0.0 && y < 0.0) result = 2.0 * M_PI - a;
    else result = 0.0; // not-a-number input

    return static_cast<double>(static_cast<float>(result));
}

double quadrantise(Point from, Point to, bool invertY)
{
    // The differences are formed in single precision, as the points are stored.
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    return quadrantise(static_cast<double>(dx), static_cast<double>(dy), invertY);
}
