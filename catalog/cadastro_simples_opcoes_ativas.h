#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

#include <QList>
#include <QString>

#include <memory>

// The active records of one simple register, fetched on first use and kept for the object's life, so a
// screen that offers them many times asks the API once. A failed fetch stores nothing; the next use tries
// again. The caches of each register derive from it with the register's access class and message.
class TCadastroSimplesOpcoesAtivas
{
public:
    TCadastroSimplesOpcoesAtivas(const TCadastroSimplesOpcoesAtivas &) = delete;
    TCadastroSimplesOpcoesAtivas &operator=(const TCadastroSimplesOpcoesAtivas &) = delete;

    void CarregarAtivos();
    // In the order the API returned them.
    QList<TCadastroSimplesItem> Itens();
    // EInvalidOpException with the register's message when nothing active exists.
    TCadastroSimplesItem PrimeiroItem();
    bool TemItens();

protected:
    // Takes ownership of AAPI; nil raises EArgumentNilException "AAPI".
    TCadastroSimplesOpcoesAtivas(std::unique_ptr<TCadastroSimplesAcessoRemoto> AAPI,
                                 const QString &AMensagemSemItens);
    ~TCadastroSimplesOpcoesAtivas();

private:
    std::unique_ptr<TCadastroSimplesAcessoRemoto> FAPI;
    bool FCarregado = false;
    QList<TCadastroSimplesItem> FItens;
    QString FMensagemSemItens;
};
