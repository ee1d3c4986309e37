// Registers every game behaviour type with the engine's type registry. Each subsystem folder
// contributes one register function; this file calls them in layer order.
