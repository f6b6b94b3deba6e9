#pragma once
// Sets a variable for as long as a scope lasts and puts its value back when
// the scope ends, also when an exception passes.

template <typename T> class TRestore {
public:
    TRestore(T& variable, T value) : Variable(variable), Saved(variable) { Variable = value; }
    ~TRestore() { Variable = Saved; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& Variable;
    T Saved;
};
