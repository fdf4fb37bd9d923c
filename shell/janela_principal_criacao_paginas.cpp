/*
 * Keeps the registry that turns a menu key into a new page. Start-up code registers a title, a
 * closable flag and a creator function under each key; opening a page looks the key up, hands the
 * creator a context and returns the form with the registered data. Registration and lookup both
 * pass the key through NormalizarCodigoMenu, so spelling differences in case or outer blanks do
 * not matter. The map has no lock of its own.
 */
#include "shell/janela_principal_criacao_paginas.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/form_base.h"
#include "shell/painel_inicial_form.h"

#include <map>

namespace {

using TRegistro = std::map<QString, std::unique_ptr<TJanelaPrincipalCriacaoPaginas::TFormularioRegistrado>>;

// Created on first use, which is the first registration at start-up; it lives until the program ends.
TRegistro &Registro()
{
    static TRegistro registro;
    return registro;
}

} // namespace

TJanelaPrincipalCriacaoPaginas::TFormularioRegistrado::TFormularioRegistrado(
    const QString &ACodigoMenu, const QString &ATitulo, bool AFechavel,
    TJanelaPrincipalCriadorPagina ACriador)
    : FCodigoMenu(ACodigoMenu)
    , FCriador(std::move(ACriador))
    , FFechavel(AFechavel)
    , FTitulo(ATitulo)
{}

QString TJanelaPrincipalCriacaoPaginas::NormalizarCodigoMenu(const QString &ACodigoMenu)
{
    // " Dashboard " and "DASHBOARD" both become "dashboard".
    return MinusculasASCII(Trim(ACodigoMenu));
}

void TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(const QString &ACodigoMenu, const QString &ATitulo,
                                                         bool AFechavel,
                                                         const TJanelaPrincipalCriadorPagina &ACriador)
{
    // All the checks come before the map is changed, so a refused registration leaves the registry
    // as it was.
    const QString codigo = NormalizarCodigoMenu(ACodigoMenu);
    if (codigo.isEmpty())
        throw EArgumentException(QStringLiteral("O código do menu deve ser informado."));
    if (Trim(ATitulo).isEmpty())
        throw EArgumentException(QStringLiteral("O título do formulário deve ser informado."));
    if (!ACriador)
        throw EArgumentNilException(QStringLiteral("ACriador"));
    TRegistro &registro = Registro();
    // Checked explicitly because emplace would keep the first entry and drop the new one without a
    // word.
    if (registro.count(codigo) != 0)
        throw EInvalidOperation(QStringLiteral("Já existe um formulário registrado para o menu ") + codigo +
                                QLatin1Char('.'));
    registro.emplace(codigo, std::make_unique<TFormularioRegistrado>(codigo, ATitulo, AFechavel, ACriador));
}

bool TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
    const QString &ACodigoMenu, QWidget *AOwner, THTTP *AHTTP,
    const std::shared_ptr<ISessaoContextoAutenticado> &AContexto, const QStringList &APermissoes,
    bool AAdministradorSistema, TJanelaPrincipalPagina &APagina)
{
    // Emptied first, so that neither an unknown key nor a failing creator leaves the data of an
    // earlier page in it.
    APagina = TJanelaPrincipalPagina();
    const TRegistro &registro = Registro();
    const auto item = registro.find(NormalizarCodigoMenu(ACodigoMenu));
    if (item == registro.end())
        return false;
    // Refers to the entry inside the registry, so the registry must not be cleared while the
    // creator runs.
    const TFormularioRegistrado &registrado = *item->second;

    // The permissions and the shared pointer are copied into the context; Owner and HTTP are plain
    // pointers that the context does not own.
    TJanelaPrincipalPaginaContexto contexto;
    contexto.Owner = AOwner;
    contexto.HTTP = AHTTP;
    contexto.ContextoAutenticado = AContexto;
    contexto.Permissoes = APermissoes;
    contexto.AdministradorSistema = AAdministradorSistema;

    // The form first: a creator that fails leaves the page empty.
    QWidget *formulario = registrado.Criador()(contexto);
    // The key comes from the registration, so the page carries the normalised form even when the
    // caller spelt it otherwise.
    APagina.CodigoMenu = registrado.CodigoMenu();
    APagina.Titulo = registrado.Titulo();
    APagina.Fechavel = registrado.Fechavel();
    APagina.Formulario = formulario;
    return true;
}

bool TJanelaPrincipalCriacaoPaginas::Registrado(const QString &ACodigoMenu)
{
    return Registro().count(NormalizarCodigoMenu(ACodigoMenu)) != 0;
}

int TJanelaPrincipalCriacaoPaginas::Quantidade()
{
    return static_cast<int>(Registro().size());
}

QStringList TJanelaPrincipalCriacaoPaginas::CodigosRegistrados()
{
    QStringList codigos;
    // The map is sorted by key, so the order is that of the codes and not that of registration.
    for (const auto &[codigo, registrado] : Registro())
        codigos.append(codigo);
    return codigos;
}

void TJanelaPrincipalCriacaoPaginas::LimparRegistro()
{
    Registro().clear();
}

void RegistrarPaginasShell()
{
    // False makes the start page's tab one that cannot be closed. Its creator uses only the owner
    // from the context. A second call would raise EInvalidOperation, as the key is then taken.
    TJanelaPrincipalCriacaoPaginas::RegistrarFormulario(
        QStringLiteral("dashboard"), QStringLiteral("Dashboard"), false,
        [](const TJanelaPrincipalPaginaContexto &AContexto) -> QWidget * {
            return CriarFormulario<TDashboardForm>(AContexto.Owner);
        });
}
