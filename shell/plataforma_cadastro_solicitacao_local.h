#pragma once

#include "framework/base/excecoes.h"
#include "shell/plataforma_cadastro_tipos.h"

#include <QList>
#include <QString>

#include <memory>

class TBloqueioArquivo;

QUELVORA_DECLARAR_EXCECAO(EPlataformaCadastroSolicitacaoLocal, Exception);

// One protected request file of a central origin: written once, by a move that never replaces, and never
// rewritten; later saves only compare. Every operation holds the file's lock, which never waits. Bound to
// no request (empty AUUIDSolicitacao) it is the older single file of the origin.
class TPlataformaCadastroSolicitacaoLocal final
{
public:
    TPlataformaCadastroSolicitacaoLocal(const QString &AURLCentral, const QString &ADiretorio,
                                        const QString &AUUIDSolicitacao);

    const QString &Arquivo() const { return FArquivo; }
    const QString &UUIDSolicitacao() const { return FUUIDSolicitacao; }

    TPlataformaCadastroSolicitacao Carregar();
    bool TentarCarregar(TPlataformaCadastroSolicitacao &ADados);
    TPlataformaCadastroSolicitacao ObterOuCriar(const QString &ANomeEmpresa, const QString &ANomeResponsavel,
                                                const QString &AEmailResponsavel);
    void Preservar(const TPlataformaCadastroSolicitacao &ADados);

private:
    std::unique_ptr<TBloqueioArquivo> BloquearArquivo() const;
    bool ArquivoExiste() const;
    TPlataformaCadastroSolicitacao LerArquivo() const;
    void GravarArquivo(const TPlataformaCadastroSolicitacao &ADados) const;

    QString FURLCentral;
    QString FArquivo;
    QString FUUIDSolicitacao;
    QString FEscopo;
};

// The folder of request files of one central origin, with the migration of the older single file.
class TPlataformaCadastroSolicitacoesLocais final
{
public:
    TPlataformaCadastroSolicitacoesLocais(const QString &AURLCentral, const QString &ADiretorio);
    ~TPlataformaCadastroSolicitacoesLocais();

    const QString &Pasta() const { return FPasta; }

    // In ascending order of the request UUID.
    QList<TPlataformaCadastroLocalSolicitacao> Listar();
    TPlataformaCadastroLocalSolicitacao Criar(const QString &ANomeEmpresa, const QString &ANomeResponsavel,
                                              const QString &AEmailResponsavel);

private:
    std::unique_ptr<TBloqueioArquivo> BloquearPasta() const;
    void MigrarLegado();
    QList<TPlataformaCadastroLocalSolicitacao> LerPedidos() const;

    QString FURLCentral;
    QString FDiretorio;
    QString FPasta;
    std::unique_ptr<TPlataformaCadastroSolicitacaoLocal> FLegado;
};
