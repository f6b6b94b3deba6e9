#pragma once
// The class library's quick sort over positions L..R, shared by the lists so
// that equal items end up in the same order as there: Compare(i, j) compares
// the items at two positions, Exchange(i, j) swaps them.

template <class CompareAt, class ExchangeAt>
void QuickSortRange(int L, int R, CompareAt Compare, ExchangeAt Exchange)
{
    while (L < R) {
        int i = L, j = R, p = (L + R) / 2;
        do {
            while (Compare(i, p) < 0)
                ++i;
            while (Compare(j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    Exchange(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j)
            QuickSortRange(L, j, Compare, Exchange);
        L = i;
    }
}
