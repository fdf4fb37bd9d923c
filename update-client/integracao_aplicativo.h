#pragma once

#include "framework/base/excecoes.h"
#include "update-client/retomada_no_login.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMutexNomeado;

// What the client does at start for the update machinery: it says that it is running, cleans up after an
// operation that ended with the previous version restored, and confirms to the waiting updater that the new
// version started.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoIntegracaoAplicativoErro, Exception);

// Says "the application is running" to other programs (the updater, the installer) through the named mutex
// "Global\Quelvora.Aplicativo.<product>" until the object dies or the process ends. A second running instance
// simply opens the same name; nothing waits on it.
class TAtualizacaoIntegracaoAplicativoMarcador final
{
public:
    explicit TAtualizacaoIntegracaoAplicativoMarcador(const QString &AProduto);
    ~TAtualizacaoIntegracaoAplicativoMarcador();
    TAtualizacaoIntegracaoAplicativoMarcador(const TAtualizacaoIntegracaoAplicativoMarcador &) = delete;
    TAtualizacaoIntegracaoAplicativoMarcador &
    operator=(const TAtualizacaoIntegracaoAplicativoMarcador &) = delete;

private:
    std::unique_ptr<TMutexNomeado> FHandle;
};

// What start-up reads of the running process. DoProcessoAtual gives the real one; tests build their own.
struct TAtualizacaoInicioAplicativo
{
    QStringList Parametros; // the command line without the program's own name
    QString PastaPrograma;  // the absolute folder of the running program's file
    // Removes the operation's run-once value once its switch was acted on; a test puts its own here to see
    // when that happens.
    std::function<void(const QString &AProduto, const QString &AIdOperacao)> RemoverRetomada =
        RemoverRetomadaNoLogin;

    static TAtualizacaoInicioAplicativo DoProcessoAtual();
};

// With "/FINALIZARRETOMADAATUALIZACAO=<id>" on the command line, removes that operation's run-once value.
// Answers whether the switch was given.
bool ProcessarFinalizacaoRetomada(const QString &AProduto);
bool ProcessarFinalizacaoRetomada(const QString &AProduto, const TAtualizacaoInicioAplicativo &AInicio);

// With "/OPERACAOATUALIZACAO=<id>" on the command line, checks that the files the program needs are in its
// folder, sets the operation's "Confirmado" event for the updater waiting on it, and then removes the
// operation's run-once value. Answers whether the switch was given.
bool ConfirmarInicioAplicativo(const QString &AProduto, const QStringList &AArquivosNecessarios);
bool ConfirmarInicioAplicativo(const QString &AProduto, const QStringList &AArquivosNecessarios,
                               const TAtualizacaoInicioAplicativo &AInicio);
