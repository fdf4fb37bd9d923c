#pragma once

#include "framework/base/excecoes.h"
#include "shell/plataforma_identificacao_tipos.h"

#include <QDateTime>
#include <QString>

#include <atomic>

class TPlataformaIdentificacaoAcessoRemoto;

QUELVORA_DECLARAR_EXCECAO(EPlataformaIdentificacaoFluxo, Exception);

// The identification's client-side state: it keeps the identification's secrets between calls (in memory
// only) and allows each call only in the steps where it makes sense. One operation at a time: a second one,
// from any thread, fails at once instead of waiting.
class TPlataformaIdentificacaoFluxo final
{
public:
    explicit TPlataformaIdentificacaoFluxo(TPlataformaIdentificacaoAcessoRemoto *AAPI);
    ~TPlataformaIdentificacaoFluxo();

    TPlataformaIdentificacaoFluxo(const TPlataformaIdentificacaoFluxo &) = delete;
    TPlataformaIdentificacaoFluxo &operator=(const TPlataformaIdentificacaoFluxo &) = delete;

    TPlataformaIdentificacaoFluxoEstado Estado() const { return FEstado; }
    QDateTime ExpiracaoIdentificacao() const { return FExpiracaoIdentificacao; }
    QDateTime ExpiracaoDescoberta() const { return FExpiracaoDescoberta; }

    TPlataformaIdentificacaoResultado Iniciar(const QString &AEmail);
    TPlataformaIdentificacaoResultado RepetirRegistro();
    void EnviarCodigo();
    TPlataformaIdentificacaoDescobertaResultado Confirmar(const QString &ACodigo);
    TPlataformaIdentificacaoDescobertaResultado RepetirConfirmacao();
    QString TokenConfirmado();
    TPlataformaVinculoDescobertaPagina Listar(const QString &ACursor, int ALimite);
    TPlataformaVinculoDescobertaDestino Selecionar(const QString &AUUIDAmbiente);
    void Encerrar();
    void Descartar();

private:
    void ExigirEstado(std::initializer_list<TPlataformaIdentificacaoFluxoEstado> AEstados) const;
    void EsquecerTudo();
    TPlataformaIdentificacaoResultado Registrar();
    TPlataformaIdentificacaoDescobertaResultado ConfirmarCodigo();
    void MarcarRecusaDaSessao(const std::exception_ptr &AErro);

    TPlataformaIdentificacaoAcessoRemoto *FAPI = nullptr; // not owned
    TPlataformaIdentificacaoSolicitacao FDados;
    QString FToken;
    QString FCodigo;
    TPlataformaIdentificacaoFluxoEstado FEstado = aifNaoIniciado;
    QDateTime FExpiracaoIdentificacao;
    QDateTime FExpiracaoDescoberta;
    std::atomic<int> FEmExecucao{0};
};
