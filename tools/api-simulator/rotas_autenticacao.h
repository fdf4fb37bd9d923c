#pragma once

class TRotasSimulador;

// "/auth/": login, token refresh, logout, screen unlock, both password changes, and the companies and units
// of the user with the choice of one.
void RegistrarRotasAutenticacao(TRotasSimulador &ARotas);
