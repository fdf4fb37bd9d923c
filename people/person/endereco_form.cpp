/*
 * Builds and runs the dialog for one address row. Execute fills the form through MostrarEndereco
 * and, once confirmed, replaces the caller's row with the result of EnderecoDigitado. In between,
 * btnBuscarCEPClick may ask the postal-code service for street, district and city and merge the
 * answer with what was typed. The lookup and the type list arrive with MostrarEndereco, so that
 * call must come before the button or the confirmation is used. The city is held by the search
 * frame as an item, not as free text.
 */
#include "people/person/endereco_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "people/person/pessoa_edicao_regras.h"
#include "people/places/cep_consulta.h"

#include <QLabel>

namespace {

QLabel *Rotulo(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura)
{
    auto *rotulo = Nomeado(new QLabel(ATexto, APai), ANome);
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

// AY is the top of the label and the field starts 24 pixels lower, so 88 puts it at 112. An
// AMaximo of 0 sets no typing limit here.
TCampoTexto *Campo(QWidget *APai, const char *ANome, int AX, int AY, int ALargura, int AMaximo)
{
    auto *campo = Nomeado(new TCampoTexto(APai), ANome);
    campo->setGeometry(AX, AY + 24, ALargura, 36);
    if (AMaximo > 0)
        campo->DefinirLimiteDigitacao(AMaximo);
    return campo;
}

// The button stays disabled while the lookup runs and comes back however it ends.
class TBotaoDesabilitado final
{
public:
    explicit TBotaoDesabilitado(QWidget *ABotao)
        : FBotao(ABotao)
    {
        FBotao->setEnabled(false);
    }
    // Enables the button without looking at its earlier state, so the guard fits a button that was
    // enabled when the guard was made.
    ~TBotaoDesabilitado() { FBotao->setEnabled(true); }
    // A copy would enable the button as soon as the first of the two guards ended, while the
    // lookup could still be running.
    TBotaoDesabilitado(const TBotaoDesabilitado &) = delete;
    TBotaoDesabilitado &operator=(const TBotaoDesabilitado &) = delete;

private:
    // Not owned; the button must outlive the guard.
    QWidget *FBotao;
};

} // namespace

TEnderecoForm::TEnderecoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Endereço"));
}

bool TEnderecoForm::Execute(QWidget *AOwner, TPessoaEndereco &AEndereco, bool ANovo,
                            const QList<TComboSelecaoPorIdItem> &ATiposEndereco,
                            std::shared_ptr<IFontePesquisa> ACidadeFonte,
                            std::shared_ptr<ICEPConsulta> ACEPConsulta)
{
    return ExecutarFormulario<TEnderecoForm>(
        AOwner,
        [&](auto &ADialogo) {
            // The two shared pointers are moved out of the parameters of Execute, so this callback
            // can hand them over just once.
            ADialogo.MostrarEndereco(AEndereco, ANovo, ATiposEndereco, std::move(ACidadeFonte),
                                     std::move(ACEPConsulta));
        },
        [&](auto &ADialogo) { AEndereco = ADialogo.EnderecoDigitado(AEndereco, ANovo); });
}

void TEnderecoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(760, 652);
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(388);
    lblTipoEndereco = Rotulo(conteudo, "lblTipoEndereco", QStringLiteral("Tipo de endereço"), 24, 12, 320);
    cmbTipoEndereco = Nomeado(new TCampoLista(conteudo), "cmbTipoEndereco");
    cmbTipoEndereco->setGeometry(24, 36, 320, 36);
    lblCEP = Rotulo(conteudo, "lblCEP", QStringLiteral("CEP"), 368, 12, 160);
    edtCEP = Campo(conteudo, "edtCEP", 368, 12, 160, 0);
    // The limit of eight digits is set here, which is why Campo got 0 as its maximum.
    DigitosAoDigitar(edtCEP, 8);
    btnBuscarCEP = Nomeado(new TBotao(conteudo), "btnBuscarCEP");
    btnBuscarCEP->setText(QStringLiteral("Buscar CEP"));
    btnBuscarCEP->setGeometry(544, 36, 168, 36);
    lblLogradouro = Rotulo(conteudo, "lblLogradouro", QStringLiteral("Logradouro"), 24, 88, 520);
    edtLogradouro = Campo(conteudo, "edtLogradouro", 24, 88, 520, 160);
    lblLogradouroNumero = Rotulo(conteudo, "lblLogradouroNumero", QStringLiteral("Número"), 568, 88, 144);
    edtLogradouroNumero = Campo(conteudo, "edtLogradouroNumero", 568, 88, 144, 20);
    lblBairro = Rotulo(conteudo, "lblBairro", QStringLiteral("Bairro"), 24, 164, 328);
    edtBairro = Campo(conteudo, "edtBairro", 24, 164, 328, 100);
    lblCidade = Rotulo(conteudo, "lblCidade", QStringLiteral("Id Cidade / Nome Cidade"), 376, 164, 336);
    fraCidade = Nomeado(new TPesquisaFrame(conteudo), "fraCidade");
    fraCidade->setGeometry(376, 188, 336, 36);
    lblComplemento = Rotulo(conteudo, "lblComplemento", QStringLiteral("Complemento"), 24, 240, 328);
    edtComplemento = Campo(conteudo, "edtComplemento", 24, 240, 328, 100);
    lblPontoReferencia =
        Rotulo(conteudo, "lblPontoReferencia", QStringLiteral("Ponto de referência"), 376, 240, 336);
    edtPontoReferencia = Campo(conteudo, "edtPontoReferencia", 376, 240, 336, 0);
    chkEnderecoPrincipal =
        Nomeado(new TCampoMarcacao(QStringLiteral("Principal"), conteudo), "chkEnderecoPrincipal");
    chkEnderecoPrincipal->setGeometry(24, 324, 160, 24);
    chkEnderecoAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkEnderecoAtivo");
    chkEnderecoAtivo->setGeometry(200, 324, 160, 24);

    connect(btnBuscarCEP, &QPushButton::clicked, this, &TEnderecoForm::btnBuscarCEPClick);
}

void TEnderecoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QString());
    CriarReguaConteudo();
}

void TEnderecoForm::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(btnBuscarCEP, false, false);
    AplicarVisualBotao(fraCidade->BotaoPesquisar(), false, false);
}

void TEnderecoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->SelecaoObrigatoria(cmbTipoEndereco, QStringLiteral("Informe o tipo do endereço."));
    // Type and street are the only fields with a rule. Postal code, number, district and city may
    // stay empty.
    Validacao()->CampoObrigatorio(edtLogradouro, QStringLiteral("Informe o logradouro."));
}

void TEnderecoForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    if (FTiposEndereco.isEmpty())
        throw EInvalidOperation(QStringLiteral("Não há tipos de endereço ativos disponíveis."));
}

void TEnderecoForm::MostrarEndereco(const TPessoaEndereco &AEndereco, bool ANovo,
                                    const QList<TComboSelecaoPorIdItem> &ATiposEndereco,
                                    std::shared_ptr<IFontePesquisa> ACidadeFonte,
                                    std::shared_ptr<ICEPConsulta> ACEPConsulta)
{
    // A null lookup is accepted here; it is refused when btnBuscarCEPClick runs.
    FCEPConsulta = std::move(ACEPConsulta);
    // AntesDeConfirmar tests this copy to tell whether there was any type to choose.
    FTiposEndereco = ATiposEndereco;
    setWindowTitle(ANovo ? QStringLiteral("Novo endereço") : QStringLiteral("Endereço"));
    lblSubtitulo()->setText(ANovo ? QStringLiteral("Informe o CEP para preencher o endereço automaticamente.")
                                  : QStringLiteral("Revise o endereço e o tipo informados."));
    PreencherComboPorId(cmbTipoEndereco, ATiposEndereco);
    SelecionarComboPorId(cmbTipoEndereco, AEndereco.IdTipoEndereco);
    edtCEP->setText(AEndereco.CEP);
    edtLogradouro->setText(AEndereco.Logradouro);
    edtLogradouroNumero->setText(AEndereco.Numero);
    edtBairro->setText(AEndereco.Bairro);
    edtComplemento->setText(AEndereco.Complemento);
    edtPontoReferencia->setText(AEndereco.PontoReferencia);
    chkEnderecoPrincipal->setChecked(AEndereco.Principal);
    chkEnderecoAtivo->setChecked(AEndereco.Ativo);
    fraCidade->Configurar(std::move(ACidadeFonte),
                          TConfiguracaoPesquisa::Criar(QStringLiteral("Pesquisar cidades"),
                                                       QStringLiteral("Código"), QStringLiteral("Cidade"),
                                                       QStringLiteral("UF"), true, 800, 560));
    // Configuring cleared the field; a stored city is shown as the row holds it, without asking the server.
    if (AEndereco.IdCidade > 0)
        fraCidade->DefinirItem(TItemPesquisa::PorId(AEndereco.IdCidade, AEndereco.Cidade, AEndereco.UF));
}

TPessoaEndereco TEnderecoForm::EnderecoDigitado(const TPessoaEndereco &AOriginal, bool ANovo) const
{
    // The copy carries over Id and Versao, which have no field on the form but go back to the API
    // with the row.
    TPessoaEndereco endereco = AOriginal;
    const TComboSelecaoPorIdItem tipo = LerItemSelecionadoCombo(cmbTipoEndereco);
    endereco.IdTipoEndereco = tipo.Id;
    endereco.TipoEndereco = tipo.Descricao;
    endereco.CEP = Trim(edtCEP->text());
    endereco.Logradouro = Trim(edtLogradouro->text());
    endereco.Numero = Trim(edtLogradouroNumero->text());
    endereco.Bairro = Trim(edtBairro->text());
    endereco.Complemento = Trim(edtComplemento->text());
    endereco.PontoReferencia = Trim(edtPontoReferencia->text());
    const TItemPesquisa &cidade = fraCidade->ItemSelecionado();
    // An id of 0 or less means no city is selected. Id, name and state are then cleared together,
    // so the name of the earlier city does not linger beside an id of 0.
    endereco.IdCidade = cidade.Id > 0 ? cidade.Id : 0;
    endereco.Cidade = cidade.Id > 0 ? cidade.Descricao : QString();
    endereco.UF = cidade.Id > 0 ? cidade.Complemento : QString();
    endereco.Principal = chkEnderecoPrincipal->isChecked();
    endereco.Ativo = chkEnderecoAtivo->isChecked();
    // Derived from the state the row had before the edit and from ANovo, without comparing the
    // fields.
    endereco.Estado = EstadoAposEdicaoPessoa(AOriginal.Estado, ANovo);
    return endereco;
}

// Runs in three steps: check the typed code, ask the service, then merge the answer. The first two
// may end the method early, and in that case street, district and city stay as they were.
void TEnderecoForm::btnBuscarCEPClick()
{
    if (!FCEPConsulta)
        throw EInvalidOpException(QStringLiteral("Consulta de CEP não configurada."));
    const QString cep = Trim(edtCEP->text());
    if (!EhCEPValido(cep)) {
        MostrarAviso(this, QStringLiteral("Informe um CEP com exatamente oito dígitos."));
        edtCEP->setFocus();
        return;
    }
    // Puts the trimmed text back, so the field shows the code that is looked up.
    edtCEP->setText(cep);

    // Declared outside the try block because the merge below needs it after the two guards are
    // gone.
    TCEPConsulta resposta;
    try {
        // Both guards live inside the try block, so they are undone before a catch handler starts.
        // The messages below therefore appear with the normal cursor and the button enabled.
        const TBotaoDesabilitado botao(btnBuscarCEP);
        const TCursorAmpulheta ampulheta;
        resposta = FCEPConsulta->Consultar(cep);
    } catch (const EHTTPErro &E) {
        const auto codigo = [&E](const char *ACodigo) {
            return QString::compare(E.CodigoErro(), QLatin1String(ACodigo), Qt::CaseInsensitive) == 0;
        };
        // Two error codes, compared without regard to case, become a message, and the user goes on
        // by hand in the street field. Any other error is rethrown before the focus moves.
        if (codigo("CEP_NAO_ENCONTRADO"))
            MostrarInformacao(this, E.Message());
        else if (codigo("CEP_SERVICO_INDISPONIVEL"))
            MostrarAviso(this, E.Message());
        else
            throw;
        edtLogradouro->setFocus();
        return;
    }

    // Read once before the merge, so the conflict test and the decision about the city use the
    // same selection.
    const int idCidadeSelecionada = fraCidade->ItemSelecionado().Id;
    // The question is asked only if HaConflitoCEP finds a conflict; without one, substituir is
    // true at once. If the user declines, substituir is false and the answer fills blank fields
    // only: a typed street stays while an empty district is still filled.
    const bool substituir =
        !HaConflitoCEP(edtLogradouro->text(), edtBairro->text(), idCidadeSelecionada, resposta) ||
        Confirmar(this, PerguntaConflitoCEP(resposta));
    // The postal code is taken from the answer even when the user declined to replace the rest.
    edtCEP->setText(resposta.CEP);
    // An empty value in the answer leaves the field alone even when substituir is true, so a
    // postal code without a street does not erase a typed one.
    const auto preencher = [substituir](TCampoTexto *ACampo, const QString &AValor) {
        const QString valor = Trim(AValor);
        if (!valor.isEmpty() && (substituir || Trim(ACampo->text()).isEmpty()))
            ACampo->setText(valor);
    };
    preencher(edtLogradouro, resposta.Logradouro);
    preencher(edtBairro, resposta.NomeBairro);
    // Without a usable city id the current selection is left as it is and the user gets a message
    // instead. With one, a city already selected is replaced only if substituir is true.
    if (resposta.IdCidade > 0) {
        if (substituir || idCidadeSelecionada <= 0)
            fraCidade->DefinirItem(
                TItemPesquisa::PorId(resposta.IdCidade, resposta.NomeCidade, resposta.SiglaEstado));
    } else {
        MostrarInformacao(this, MensagemCidadeInativaCEP(resposta));
    }
    // The merge does not touch the house number, so typing continues there.
    edtLogradouroNumero->setFocus();
}
