#pragma once

#include "catalog/cadastro_simples_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

#include <QList>
#include <QString>

// What tells one simple register from another: its route, its JSON member names and the nouns of its
// messages. Built only through Criar, then copied by value.
class TCadastroSimplesConfiguracao
{
public:
    // EArgumentException when the route does not begin with "/" or a required text is blank; the values are
    // kept as given. ACampoJSONPadrao empty: the register has no default record.
    static TCadastroSimplesConfiguracao Criar(const QString &ARota, const QString &ACampoJSONId,
                                              const QString &ACampoJSONDescricao,
                                              const QString &ANomeSingular, const QString &ANomePlural,
                                              const QString &ACampoJSONPadrao);

    bool PossuiPadrao() const { return !FCampoJSONPadrao.isEmpty(); }

    const QString &CampoJSONDescricao() const { return FCampoJSONDescricao; }
    const QString &CampoJSONId() const { return FCampoJSONId; }
    const QString &CampoJSONPadrao() const { return FCampoJSONPadrao; }
    const QString &NomePlural() const { return FNomePlural; }
    const QString &NomeSingular() const { return FNomeSingular; }
    const QString &Rota() const { return FRota; }
    // "uuid_" followed by the id member from its fourth character on ("id_tipo_endereco" →
    // "uuid_tipo_endereco").
    QString CampoJSONUuid() const;

private:
    TCadastroSimplesConfiguracao() = default;

    QString FCampoJSONDescricao;
    QString FCampoJSONId;
    QString FCampoJSONPadrao;
    QString FNomePlural;
    QString FNomeSingular;
    QString FRota;
};

// The one remote-access class of the simple registers, company-scoped, synchronous: the register kit's five
// calls with the definition its configuration makes.
class TCadastroSimplesAcessoRemoto
    : public TAcessoRemotoCadastro<TCadastroSimplesItem, TCadastroSimplesGravacao>
{
public:
    TCadastroSimplesAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                 const TCadastroSimplesConfiguracao &AConfiguracao);
    virtual ~TCadastroSimplesAcessoRemoto() = default;
};

// One record of the register AConfiguracao describes, as its answers carry it.
TCadastroSimplesItem LerCadastroSimplesJSON(const TCadastroSimplesConfiguracao &AConfiguracao,
                                            const TJSONValor &AObjeto);
