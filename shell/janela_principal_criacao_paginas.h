#pragma once

#include "framework/ui/form_base.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ISessaoContextoAutenticado;
class QWidget;
class THTTP;

// What a page factory receives to build its form.
struct TJanelaPrincipalPaginaContexto
{
    QWidget *Owner = nullptr; // the main window
    THTTP *HTTP = nullptr;    // the session's shared client; a page never frees it
    std::shared_ptr<ISessaoContextoAutenticado> ContextoAutenticado;
    QStringList Permissoes; // the user's permission codes for the chosen company and unit
    bool AdministradorSistema = false;
};

// A page made by the registry, ready for the tab strip.
struct TJanelaPrincipalPagina
{
    QString CodigoMenu; // the normalised key
    QString Titulo;
    bool Fechavel = true;
    QWidget *Formulario = nullptr; // the caller owns it
};

// Returns a new form for the context; the caller owns it.
using TJanelaPrincipalCriadorPagina = std::function<QWidget *(const TJanelaPrincipalPaginaContexto &)>;

// The process-wide registry through which every business screen becomes openable by a menu key. Each area
// registers its pages in its own Registrar...() function, called once at start-up; afterwards the registry is
// only read.
class TJanelaPrincipalCriacaoPaginas final
{
public:
    // One registration.
    class TFormularioRegistrado final
    {
    public:
        TFormularioRegistrado(const QString &ACodigoMenu, const QString &ATitulo, bool AFechavel,
                              TJanelaPrincipalCriadorPagina ACriador);

        const QString &CodigoMenu() const { return FCodigoMenu; }
        const TJanelaPrincipalCriadorPagina &Criador() const { return FCriador; }
        bool Fechavel() const { return FFechavel; }
        const QString &Titulo() const { return FTitulo; }

    private:
        QString FCodigoMenu; // normalised
        TJanelaPrincipalCriadorPagina FCriador;
        bool FFechavel = true;
        QString FTitulo; // as given: the tab shows it untouched
    };

    TJanelaPrincipalCriacaoPaginas() = delete;

    // Checks, in this order: an empty normalised key (EArgumentException "O código do menu deve ser
    // informado."), a blank title (EArgumentException "O título do formulário deve ser informado."), no
    // creator (EArgumentNilException "ACriador"), a key already registered (EInvalidOperation "Já existe um
    // formulário registrado para o menu <key>.").
    static void RegistrarFormulario(const QString &ACodigoMenu, const QString &ATitulo, bool AFechavel,
                                    const TJanelaPrincipalCriadorPagina &ACriador);

    // False, with APagina empty, for a key nobody registered. Otherwise APagina gets the registration's key,
    // title and closable flag and the form its creator built for this context. Permissions are not checked
    // here (the side menu only offers what the user may open); an exception of the creator passes on.
    static bool TentarCriarPagina(const QString &ACodigoMenu, QWidget *AOwner, THTTP *AHTTP,
                                  const std::shared_ptr<ISessaoContextoAutenticado> &AContexto,
                                  const QStringList &APermissoes, bool AAdministradorSistema,
                                  TJanelaPrincipalPagina &APagina);

    // Surrounding blanks removed, then lower case (ASCII: keys are codes).
    static QString NormalizarCodigoMenu(const QString &ACodigoMenu);

    static bool Registrado(const QString &ACodigoMenu);
    static int Quantidade();
    // Every registered key, normalised, in order.
    static QStringList CodigosRegistrados();

    // Forgets every registration. The program never calls it; tests start from an empty registry with it.
    static void LimparRegistro();
};

// What the program knows of a page before it exists, in one place: its menu key, its caption (the tab's title
// and the page's own), the permission entity of its rights ("<entity>.CRIAR", ".ALTERAR", ".EXCLUIR", and
// "<entity>.<action>" for each of its own actions) and whether its tab closes. A page class gives its own as
// a static Descritor().
struct TDescritorPagina
{
    QString CodigoMenu;
    QString Titulo;
    QString EntidadePermissao;
    bool Fechavel = true;
    // A page that deletes nothing (it hides the action) asks no delete right: a blank code grants it.
    bool SemExclusao = false;
    // The page's own actions that need a right ("FINALIZAR", "ESTORNAR", "LIBERAR"); the page asks for them
    // with DireitoConcedidoPagina.
    QStringList DireitosAdicionais = {};
    // A page whose create, change and delete are one action of its own (a lot's "CORRIGIR"): the right
    // "<EntidadePermissao>.<DireitoOperacoes>" stands for the three. Empty: the usual three rights.
    QString DireitoOperacoes = {};
};

// Registers a CRUD page from its class's descriptor: the page is built in both phases with the context's
// owner, client and session, then given the user's rights over its entity, its own actions' included.
template<class TPagina>
void RegistrarPaginaCrud()
{
    const TDescritorPagina descritor = TPagina::Descritor();
    TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
        descritor.CodigoMenu, descritor.Titulo, descritor.Fechavel,
        [entidade = descritor.EntidadePermissao, semExclusao = descritor.SemExclusao,
         direitos = descritor.DireitosAdicionais, operacoes = descritor.DireitoOperacoes](
            const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
            std::unique_ptr<TPagina> pagina(
                CriarFormulario<TPagina>(AContexto.Owner, AContexto.HTTP, AContexto.ContextoAutenticado));
            if (!operacoes.isEmpty()) {
                const QString direito = entidade + QLatin1Char('.') + operacoes;
                pagina->ConfigurarPermissoesOperacao(AContexto.Permissoes, AContexto.AdministradorSistema,
                                                     direito, direito, direito);
            } else {
                pagina->ConfigurarPermissoesOperacao(
                    AContexto.Permissoes, AContexto.AdministradorSistema, entidade + QStringLiteral(".CRIAR"),
                    entidade + QStringLiteral(".ALTERAR"),
                    semExclusao ? QString() : entidade + QStringLiteral(".EXCLUIR"));
            }
            pagina->ConfigurarDireitosPagina(AContexto.Permissoes, AContexto.AdministradorSistema, entidade,
                                             direitos);
            return pagina.release();
        });
}

// Registers a page that decides its rights itself (a settings page, a page that is not a register): it is
// built with the context's owner, client and session, and the user's permission codes and administrator flag.
template<class TPagina>
void RegistrarPaginaComPermissoes()
{
    const TDescritorPagina descritor = TPagina::Descritor();
    TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
        descritor.CodigoMenu, descritor.Titulo, descritor.Fechavel,
        [](const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
            return CriarFormulario<TPagina>(AContexto.Owner, AContexto.HTTP, AContexto.ContextoAutenticado,
                                            AContexto.Permissoes, AContexto.AdministradorSistema);
        });
}

// Registers the shell's own pages (the start page "dashboard"). Called once at start-up, before the
// business areas register theirs.
void RegistrarPaginasShell();
