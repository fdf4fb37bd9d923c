#pragma once

#include <QString>

// What a postal-code (CEP) lookup answers. The server resolves the code and also tells which city of the
// company's register it belongs to.
struct TCEPConsulta
{
    QString CEP;        // as the server answers it
    int IdCidade = 0;   // 0 or less: the register has no active city for it
    int CodigoIbge = 0; // 0: not given
    QString NomeCidade;
    QString SiglaEstado;
    QString Logradouro;
    QString NomeBairro;
    QString ComplementoCEP;
    QString Origem; // where the server took the data from, in its own words
};

// The lookup contract the address dialog is given.
class ICEPConsulta
{
public:
    virtual ~ICEPConsulta() = default;
    virtual TCEPConsulta Consultar(const QString &ACEP) = 0;
};

// Exactly eight characters, each "0" to "9". It does not trim: callers trim first.
bool EhCEPValido(const QString &ACEP);
