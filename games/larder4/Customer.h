#pragma once
#include "games/larder_shared/Customer.h"

namespace larder4 {

// The shops' customer is the one both games share.
using larder_shared::Customer;

} // namespace larder4
