#include "games/nookery6/app/Nookery6App.h"

int main() { return nookery6::runApplication(); }
