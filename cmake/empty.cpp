// Lets a target exist before its folder has sources of its own.
