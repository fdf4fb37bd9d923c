/*
 * Runs the page where a finalized sale is reversed: the list and its filters, the editing of a
 * pending reversal, the card of its sale and the finishing. The base form drives the flow and
 * calls the overrides here, which move data between the fields and the reversal. Requests go
 * through FAPI, and the sale is searched through FVendaFonte, which works on that same object. The
 * reasons are fetched once, by the first listing, creation or edit that needs them, then shared by
 * the filter and the edit field. MostrarVenda is the one place that fills the sale card and words
 * its message.
 */
#include "sales/venda_estorno_form.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "sales/venda_exibicao.h"

#include <QLabel>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used both in the page's descriptor and in the finishing, so the right the page declares is the
// one the finishing asks for.
const QString CDireitoFinalizarEstorno = u"FINALIZAR"_s;
constexpr int LimiteTextoComplementar = 250;
// The impediment is the one red text of the card.
const QColor CCorImpedimento(0xB3, 0x48, 0x3B);

// The order counts: Outra is copied from the second entry, so an unknown code takes the look and
// the flags of a finalized reversal. A new status should go after these two or the index must
// change.
TSituacoesDocumento SituacoesEstorno()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {{CSituacaoEstornoPendente, u"Pendente"_s, stAlerta,
                             u"A venda e o estoque só mudam quando ele for finalizado."_s, true, true, 15,
                             16},
                            {CSituacaoEstornoFinalizado, u"Finalizado"_s, stInformacao,
                             u"Finalizado e imutável."_s, false, false, 13, 14}};
    // A code the page does not know is shown as it came in the list and, in the badge, as the end of the
    // road.
    situacoes.Outra = situacoes.Conhecidas.at(1);
    // Without this the copy would still carry the finalized code.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

} // namespace

// FVendaFonte is given the address of FAPI, so FAPI must be declared before it in the class:
// members are built in declaration order and destroyed in reverse. The source is shared, but must
// not be used once the form is gone.
TVendaEstornoForm::TVendaEstornoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmDocumentoVendaFinalizada(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
    , FVendaFonte(std::make_shared<TVendaEstornoVendaFontePesquisa>(&FAPI))
{
    setWindowTitle(u"Estornos de Venda"_s);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.TituloSingular = u"Estorno"_s;
    textos.NovoRegistro = u"Novo estorno"_s;
    textos.SelecioneRegistro = u"Selecione um estorno na lista."_s;
    textos.NaoEmEdicao = u"O estorno não está em edição."_s;
    textos.Excluido = u"Estorno pendente excluído com sucesso."_s;
    textos.NenhumSelecionado = u"Nenhum estorno selecionado"_s;
    textos.Carregados = u"%d estorno(s) carregado(s) da unidade atual."_s;
    textos.NenhumEncontrado = u"Nenhum estorno encontrado."_s;
    textos.NomeRegistros = u"estornos"_s;
    DefinirTextos(textos);
    // By position: title, refusal to edit, refusal to delete, deletion question. The first and the
    // last take the reversal's number in %d.
    DefinirTextosDocumento({u"Estorno de venda nº %d"_s, u"Somente um estorno pendente pode ser alterado."_s,
                            u"Um estorno finalizado não pode ser excluído."_s,
                            u"Deseja realmente excluir o estorno nº %d?"_s});
    DefinirSituacoes(SituacoesEstorno());
    using C = TColunaCadastro<TVendaEstornoItemListagem>;
    // Plain texts are bound by member pointer; numbers, the total and the instant go through a
    // function. All of them read the list row alone, so showing the list needs no request per
    // line.
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaEstornoItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         ColunaSituacao(u"Situação"_s, 120),
         C{{u"Venda"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TVendaEstornoItemListagem &ALinha) { return QString::number(ALinha.NumeroVenda); },
           {}},
         C::TextoDe(u"Cliente"_s, 260, &TVendaEstornoItemListagem::NomeCliente),
         C::ADireita(
             u"Total"_s, 130,
             [](const TVendaEstornoItemListagem &ALinha) { return TextoValorVenda(ALinha.TotalVenda); }),
         C::TextoDe(u"Motivo"_s, 220, &TVendaEstornoItemListagem::DescricaoMotivo).ComoNome(),
         C::TextoDe(u"Criado por"_s, 170, &TVendaEstornoItemListagem::NomeUsuarioCriacao).ComoNome(),
         C::DataHoraDe(u"Criado em"_s, 150,
                       [](const TVendaEstornoItemListagem &ALinha) { return ALinha.CriadoEmUtc; })},
        3);
}

TVendaEstornoForm::~TVendaEstornoForm() = default;

TDescritorPagina TVendaEstornoForm::Descritor()
{
    TDescritorPagina descritor{u"vendas-estornos"_s, u"Estornos de Venda"_s, u"VENDA_ESTORNO"_s};
    descritor.DireitosAdicionais = {CDireitoFinalizarEstorno};
    return descritor;
}

// The order matters: the base builds its controls first, CriarFiltros needs the filter panel, and
// the last line uses fraVenda, which must exist by then.
void TVendaEstornoForm::CriarControles()
{
    TfrmDocumentoVendaFinalizada::CriarControles();
    CriarFiltros();
    CriarSecaoDados();
    CriarSecaoVenda(u"Venda a estornar"_s, u"Itens"_s);
    CriarSecaoHistorico(
        {u"Estorno ainda não gravado."_s, u"Criado por %s em %s."_s, u"Finalizado por %s em %s."_s});
    // Nothing is finished here: the two functions are stored for when the user asks. The request
    // uses the id and version of the reversal it is handed, not values captured now, so it follows
    // whatever document is open.
    DeclararFinalizar(
        {CSituacaoEstornoPendente, CDireitoFinalizarEstorno,
         u"Você não tem permissão para finalizar estornos."_s,
         u"Devolve o estoque e estorna a venda. Depois disso nada muda mais."_s,
         u"Finalizar o estorno nº %d?\r\n\r\nA venda nº %d fica estornada, o estoque volta e as parcelas "
         u"deixam de ser recebíveis. Depois disso nada pode ser desfeito."_s,
         [this](const TVendaEstorno &AEstorno) { return FAPI.Finalizar(AEstorno.Id, AEstorno.Versao); },
         [](const TVendaEstorno &AEstorno) {
             // The arguments follow the two %d: reversal 12 of sale 345 gives "Estorno nº 12
             // finalizado." and then "A venda nº 345 está estornada".
             return Formatar(u"Estorno nº %d finalizado.\r\n\r\nA venda nº %d está estornada e o estoque "
                             u"voltou."_s,
                             AEstorno.Numero, AEstorno.Venda.NumeroVenda);
         }});
    DefinirCampoInicial(fraVenda->CampoCodigo());
}

void TVendaEstornoForm::CriarFiltros()
{
    // The order of the three statuses is shared with ListarRegistros, which turns the chosen index
    // into a code: 0 no filter, 1 pending, 2 finalized. Change both together.
    CriarFiltrosComDatas(
        u"Estorno, venda, cliente"_s,
        u"Pressione F5 para pesquisar. Estornos pendentes podem ser alterados; finalizados são imutáveis."_s,
        {u"Todos"_s, u"Pendentes"_s, u"Finalizados"_s}, u"Criado de"_s, 436);
    TPainelSuperficie *p = PainelFiltros();
    RotuloEm(p, "lblMotivoConsulta", u"Motivo"_s, 24, 92, 388);
    cmbMotivoConsulta = NomeadoEm(new TCampoLista(p), "cmbMotivoConsulta", 24, 117, 388, 40);
    // The only entry until CarregarMotivos brings the reasons; its data, 0, means no filter by
    // reason.
    cmbMotivoConsulta->addItem(u"Todos"_s, 0);
}

void TVendaEstornoForm::CriarSecaoDados()
{
    // The search yields an id; the function passed last uses it to get the whole sale from the
    // source, including the impediment that the card and the validation depend on.
    CriarSecaoDadosVenda(
        u"Dados do estorno"_s, 144, u"Criado em"_s, u"Venda a estornar"_s, FVendaFonte,
        TConfiguracaoPesquisa::Criar(u"Pesquisar vendas finalizadas"_s, u"Venda"_s, u"Cliente"_s, u"Total"_s,
                                     true, 800, 560),
        [this](qint64 AId, TVendaEstornoVenda &AVenda) { return FVendaFonte->ObterVenda(AId, AVenda); });
    // Read only after CriarSecaoDadosVenda, which prepares the section these fields are placed in.
    TPainelSuperficie *c = FSecaoDados.Conteudo;
    RotuloEm(c, "lblMotivo", u"Motivo"_s, 24, 76, 388);
    cmbMotivo = NomeadoEm(new TCampoLista(c), "cmbMotivo", 24, 100, 388);
    RotuloEm(c, "lblTextoComplementar", u"Texto complementar"_s, 436, 76, 388);
    edtTextoComplementar = NomeadoEm(new TCampoTexto(c), "edtTextoComplementar", 436, 100, 388);
    // Applied while typing, so a text over 250 characters does not get as far as saving.
    edtTextoComplementar->DefinirLimiteDigitacao(LimiteTextoComplementar);
}

void TVendaEstornoForm::AoFicarPronto()
{
    TfrmDocumentoVendaFinalizada::AoFicarPronto();
    MontarFiltrosComDatas();
}

void TVendaEstornoForm::ConfigurarValidacao()
{
    TfrmDocumentoVendaFinalizada::ConfigurarValidacao();
    // The first message is for no sale chosen, the second for a chosen sale that has an
    // impediment. The second only points to the card, where MostrarVenda puts the server's own
    // reason.
    RegrasVendaEscolhida(
        u"Escolha a venda a estornar."_s,
        u"A venda escolhida não pode mais ser estornada; o motivo aparece em Venda a estornar."_s);
    // An empty list selection yields 0 and fails. A reason marked inactive keeps its id, above 0,
    // and passes, so an old pending reversal can still be saved.
    Validacao()->Regra(cmbMotivo, u"Escolha o motivo do estorno."_s,
                       [this] { return IdMotivoEscolhido() > 0; });
}

void TVendaEstornoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    // The list is disabled, while the text is only locked against typing. The base then handles
    // the fields it shares with other pages.
    cmbMotivo->setEnabled(!ASomenteLeitura);
    edtTextoComplementar->setReadOnly(ASomenteLeitura);
    TfrmDocumentoVendaFinalizada::AplicarSomenteLeitura(ASomenteLeitura);
}

void TVendaEstornoForm::PrepararNovo()
{
    TfrmDocumentoVendaFinalizada::PrepararNovo();
    {
        // The inner block ends the processing state before the fields are filled and focused, and
        // also when the request throws.
        const TProcessamento processamento(*this);
        // Returns at once when a listing has already brought the reasons.
        CarregarMotivos();
    }
    // 0 leaves no reason selected, so the user has to choose one before the validation passes.
    PreencherMotivos(0, QString());
    FocarCampoInicial();
}

void TVendaEstornoForm::PrepararEdicao()
{
    TfrmDocumentoVendaFinalizada::PrepararEdicao();
    {
        const TProcessamento processamento(*this);
        CarregarMotivos();
    }
    // Fills the list again even though the reversal is already on screen: if it was shown before
    // the reasons were loaded, the field holds only the stored one and offers no other choice.
    PreencherMotivos(FDocumentoAtual.IdMotivo, FDocumentoAtual.DescricaoMotivo);
    FocarCampoInicial();
}

QList<TVendaEstornoItemListagem> TVendaEstornoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Comes before the filter is read, because loading rebuilds the reason list and restores its
    // selection.
    CarregarMotivos();
    static const QStringList situacoes{QString(), CSituacaoEstornoPendente, CSituacaoEstornoFinalizado};
    TVendaEstornoFiltro filtro;
    filtro.Pesquisa = Trim(TextoPesquisa());
    filtro.Situacao = situacoes.value(IndiceSituacaoConsulta());
    filtro.IdMotivo = cmbMotivoConsulta->currentIndex() > 0 ? cmbMotivoConsulta->currentData().toInt() : 0;
    AplicarDatasConsulta(filtro);
    const TVendaEstornoPagina pagina = FAPI.Listar(filtro, PaginaAtual(), TamanhoPagina());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Estornos;
}

TVendaEstorno TVendaEstornoForm::GravarRegistro(bool AInclusao)
{
    TVendaEstornoGravacao dados;
    dados.IdVenda = fraVenda->ItemSelecionado().Id;
    dados.IdMotivo = IdMotivoEscolhido();
    dados.TextoComplementar = Trim(edtTextoComplementar->text());
    // The version read goes back on an update, so the server can tell whether the reversal changed
    // since it was opened; a new one has none and sends 0.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TVendaEstornoForm::MostrarCamposDaPagina(const TVendaEstorno &AEstorno)
{
    // The sale is handed to the source before the frame receives it, so the source already has it
    // when the frame is set. It comes with the reversal and needs no search among the sales on
    // offer.
    FVendaFonte->AdicionarVenda(AEstorno.Venda);
    fraVenda->DefinirItem(ItemPesquisaDaVendaEstorno(AEstorno.Venda));
    if (FMotivosCarregados) {
        PreencherMotivos(AEstorno.IdMotivo, AEstorno.DescricaoMotivo);
    } else {
        // Merely viewing a reversal does not fetch the reasons: the stored one becomes the single
        // entry, without the inactive mark, since nothing here can tell yet whether it is still
        // offered.
        cmbMotivo->clear();
        cmbMotivo->addItem(AEstorno.DescricaoMotivo, AEstorno.IdMotivo);
        cmbMotivo->setCurrentIndex(0);
    }
    edtTextoComplementar->setText(AEstorno.TextoComplementar);
    MostrarVenda(AEstorno.Venda);
}

void TVendaEstornoForm::LimparCamposDaPagina()
{
    fraVenda->Limpar();
    cmbMotivo->clear();
    edtTextoComplementar->clear();
    // An empty sale also resets FVenda and brings back the prompt to choose one; otherwise the
    // card would keep the previous sale.
    MostrarVenda(TVendaEstornoVenda());
}

QString TVendaEstornoForm::DescricaoLinha(const TVendaEstornoItemListagem &ALinha) const
{
    return Formatar(u"Estorno nº %d · %s"_s, ALinha.Numero, ALinha.NomeCliente);
}

void TVendaEstornoForm::CarregarMotivos()
{
    // The flag, not the list, says whether loading happened, so an empty answer is not asked for
    // again. Reasons added on the server later do not appear while this form lives.
    if (FMotivosCarregados)
        return;
    FMotivos = FAPI.ListarMotivos();
    // Set only after the request returns: if it throws, the flag stays false and the next call
    // tries again.
    FMotivosCarregados = true;
    // Kept by id, since clear() drops the selection and positions may differ in the new list.
    const int anterior = cmbMotivoConsulta->currentData().toInt();
    cmbMotivoConsulta->clear();
    cmbMotivoConsulta->addItem(u"Todos"_s, 0);
    for (const TVendaEstornoOpcaoMotivo &motivo : std::as_const(FMotivos))
        cmbMotivoConsulta->addItem(motivo.Descricao, motivo.Id);
    cmbMotivoConsulta->setCurrentIndex(std::max(0, cmbMotivoConsulta->findData(anterior)));
}

void TVendaEstornoForm::PreencherMotivos(int AIdMotivo, const QString &ADescricao)
{
    cmbMotivo->clear();
    for (const TVendaEstornoOpcaoMotivo &motivo : std::as_const(FMotivos))
        cmbMotivo->addItem(motivo.Descricao, motivo.Id);
    // A reason no longer offered stays the stored reversal's own, marked, so it can be saved as it was.
    if (AIdMotivo > 0 && cmbMotivo->findData(AIdMotivo) < 0)
        cmbMotivo->addItem(ADescricao + u" (inativo)"_s, AIdMotivo);
    // The id is found by now, as a missing one was just added. With 3 and 5 on offer and 9 stored,
    // 9 becomes the third entry and index 2 is selected; a new reversal gets -1, nothing selected.
    cmbMotivo->setCurrentIndex(AIdMotivo > 0 ? cmbMotivo->findData(AIdMotivo) : -1);
}

// Gives 0 for no selection, the value the validation rule refuses.
int TVendaEstornoForm::IdMotivoEscolhido() const
{
    return cmbMotivo->currentIndex() >= 0 ? cmbMotivo->currentData().toInt() : 0;
}

void TVendaEstornoForm::MostrarVenda(const TVendaEstornoVenda &AVenda)
{
    // Keeps a copy of the sale on show, replaced along with the card on every call.
    FVenda = AVenda;
    MostrarCamposVenda(AVenda.IdVenda > 0, AVenda.NomeCliente, TextoValorVenda(AVenda.TotalVenda),
                       AVenda.FinalizadoEmUtc, AVenda.QuantidadeItens);
    // The order of the tests decides the message. A finalized reversal is tested before the
    // impediment, so its sale is described as reversed even if the server sends an impediment for
    // it. That status comes from FDocumentoAtual, not from AVenda, so the current document must be
    // set before a stored reversal is shown. With no sale, neither is looked at.
    if (AVenda.IdVenda <= 0)
        DefinirMensagemVenda(u"Escolha a venda finalizada que será estornada."_s, CorTextoCinza());
    else if (MesmoTextoASCII(FDocumentoAtual.Situacao, CSituacaoEstornoFinalizado))
        DefinirMensagemVenda(
            Formatar(u"A venda nº %d está estornada: o estoque voltou e as parcelas deixaram de "
                     u"ser recebíveis."_s,
                     AVenda.NumeroVenda),
            CorTextoCinza());
    else if (!Trim(AVenda.Impedimento).isEmpty())
        DefinirMensagemVenda(AVenda.Impedimento, CCorImpedimento);
    else
        DefinirMensagemVenda(
            u"Ao finalizar, o estoque volta pelo custo com que saiu, as parcelas deixam de ser "
            u"recebíveis e a venda fica estornada."_s,
            CorTextoCinza());
}
