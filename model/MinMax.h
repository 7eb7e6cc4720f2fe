// The arithmetic's small helpers; the second argument wins ties, as the painters expect.
#pragma once
inline int iMax(int xx1, int xx2) { return xx2 < xx1 ? xx1 : xx2; }
inline long double fMax(long double xx1, long double xx2) { return xx2 >= xx1 ? xx2 : xx1; }
inline long double fMin(long double xx1, long double xx2) { return xx2 <= xx1 ? xx2 : xx1; }
