// SPDX-License-Identifier: MIT
// A header of the model, found beside the file that includes it.
#pragma once
